import type { Ref } from "preact";
import { highlightSegments, type TitleSpan } from "./highlights";

interface Props {
  title: string;
  spans: readonly TitleSpan[];
  layerRef: Ref<HTMLDivElement>;
}

/** The title again, transparent, with marks whose backgrounds show through the textarea. */
export function TitleHighlights({ title, spans, layerRef }: Props) {
  return (
    <div class="composer-title-highlights" aria-hidden="true" ref={layerRef}>
      {highlightSegments(title, spans).map((s, i) => (s.marked ? <mark key={i}>{s.text}</mark> : s.text))}
    </div>
  );
}

import type { Ref } from "preact";
import { useEffect, useRef } from "preact/hooks";
import { useLocale } from "../i18n/LocaleProvider";
import { joiningTitleTags } from "../task/tags";
import type { TitleSpan } from "./highlights";
import { TitleHighlights } from "./TitleHighlights";
import { useTitleAlignment } from "./useTitleAlignment";

interface Props {
  title: string;
  /** The draft's tags: only the title's tokens that would join them are marked. */
  tags?: readonly string[];
  /** The recognised spans the page applies; the title's tag tokens are marked as well. */
  recognized?: readonly TitleSpan[];
  textareaRef: Ref<HTMLTextAreaElement>;
  onTitle: (value: string) => void;
  onEnter: () => void;
}

/** The title textarea over its highlight layer. */
export function TitleBox({ title, tags, recognized = [], textareaRef, onTitle, onEnter }: Props) {
  const { t } = useLocale();
  const layer = useRef<HTMLDivElement>(null);
  const area = useRef<HTMLTextAreaElement>(null);
  const align = useTitleAlignment(area, layer, title);
  const spans = [...recognized, ...joiningTitleTags(title, tags)];

  useEffect(() => area.current?.focus(), []);

  const setRefs = (el: HTMLTextAreaElement | null) => {
    area.current = el;
    if (typeof textareaRef === "function") textareaRef(el);
    else if (textareaRef) textareaRef.current = el;
  };

  return (
    <div class="composer-title-input">
      <TitleHighlights title={title} spans={spans} layerRef={layer} />
      <textarea
        ref={setRefs}
        class="composer-title"
        aria-label={t("task.name")}
        placeholder={t("task.titlePlaceholder")}
        rows={1}
        maxLength={2000}
        value={title}
        onInput={(e) => onTitle(e.currentTarget.value)}
        onScroll={align}
        onKeyDown={(e) => {
          if (e.key !== "Enter") return;
          e.preventDefault();
          if (!e.isComposing && e.keyCode !== 229) onEnter();
        }}
      />
    </div>
  );
}

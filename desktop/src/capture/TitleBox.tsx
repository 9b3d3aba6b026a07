import type { Ref } from "preact";
import { useEffect, useLayoutEffect, useRef } from "preact/hooks";
import { useLocale } from "../i18n/LocaleProvider";

interface Props {
  title: string;
  textareaRef: Ref<HTMLTextAreaElement>;
  onTitle: (value: string) => void;
  onEnter: () => void;
}

/**
 * The title textarea over its highlight layer. The layer repeats the title so that marks
 * can sit behind recognised words; until words are recognised it holds plain text.
 */
export function TitleBox({ title, textareaRef, onTitle, onEnter }: Props) {
  const { t } = useLocale();
  const overlay = useRef<HTMLDivElement>(null);
  const area = useRef<HTMLTextAreaElement | null>(null);

  const align = () => {
    const ta = area.current;
    const layer = overlay.current;
    if (!ta || !layer) return;
    layer.style.width = `${ta.clientWidth}px`;
    layer.scrollTop = ta.scrollTop;
    layer.scrollLeft = ta.scrollLeft;
  };

  useLayoutEffect(() => {
    const ta = area.current;
    if (!ta) return;
    ta.style.height = "auto";
    ta.style.height = `${ta.scrollHeight}px`;
    align();
  }, [title]);

  useEffect(() => {
    const ta = area.current;
    ta?.focus();
    if (!ta || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(align);
    observer.observe(ta);
    return () => observer.disconnect();
  }, []);

  const setRefs = (el: HTMLTextAreaElement | null) => {
    area.current = el;
    if (typeof textareaRef === "function") textareaRef(el);
    else if (textareaRef) textareaRef.current = el;
  };

  return (
    <div class="composer-title-input">
      <div class="composer-title-highlights" aria-hidden="true" ref={overlay}>
        {title}
      </div>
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

import type { JSX } from "preact";
import { useRef, useState, type Ref, type RefObject } from "preact/compat";
import { useLocale } from "../../i18n/LocaleProvider";
import { CheckIcon, PlusIcon, TagIcon } from "./icons";
import { Heading } from "./Option";
import { Popover } from "./Popover";
import { creatable, hasTag, isFull, MAX_TAG_LENGTH, tagOptions, toggleTag } from "./tagChoices";
import { assignRef } from "./refs";

export interface TagPickerProps {
  tags: readonly string[];
  open: boolean;
  buttonRef: Ref<HTMLButtonElement>;
  onToggle: () => void;
  onClose: (refocus: boolean) => void;
  onTags: (tags: string[]) => void;
}

type SearchProps = Pick<TagPickerProps, "tags" | "onTags"> & { field: RefObject<HTMLInputElement> };

/** The search field and the options; it lives only while the popover is open. */
function TagSearch({ tags, onTags, field }: SearchProps) {
  const { t } = useLocale();
  const [search, setSearch] = useState("");
  const options = tagOptions(tags, search);
  const create = creatable(search, options);
  const full = isFull(tags);
  const add = (name: string) => {
    onTags(toggleTag(tags, name));
    setSearch("");
  };
  const onKeyDown = (e: JSX.TargetedKeyboardEvent<HTMLInputElement>) => {
    if (e.key !== "Enter") return;
    e.preventDefault();
    if (create !== null) {
      if (!full) add(create);
    } else if (options[0] !== undefined && (full === false || hasTag(tags, options[0]))) {
      onTags(toggleTag(tags, options[0]));
    }
  };
  return (
    <>
      <Heading text={t("org.tags")} hidden />
      <div class="tag-picker-search" role="search">
        <TagIcon />
        <input
          ref={field}
          aria-label={t("org.searchTags")}
          placeholder={t("org.searchTags")}
          maxLength={MAX_TAG_LENGTH}
          value={search}
          onInput={(e) => setSearch(e.currentTarget.value)}
          onKeyDown={onKeyDown}
        />
      </div>
      {options.map((tag) => {
        const pressed = hasTag(tags, tag);
        return (
          <button
            key={tag}
            type="button"
            class="property-option"
            aria-pressed={pressed}
            disabled={!pressed && full}
            onClick={() => onTags(toggleTag(tags, tag))}
          >
            <span class="tag-picker-name">{tag}</span>
            <span class="property-check" hidden={!pressed}>
              <CheckIcon />
            </span>
          </button>
        );
      })}
      {create !== null && (
        <button type="button" class="property-option tag-picker-create" disabled={full} onClick={() => add(create)}>
          <PlusIcon />
          <span>{t("org.createTag", { name: create })}</span>
        </button>
      )}
    </>
  );
}

export function TagPicker(props: TagPickerProps) {
  const { t } = useLocale();
  const trigger = useRef<HTMLButtonElement | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const joined = props.tags.join(", ");
  const setRef = (el: HTMLButtonElement | null) => {
    trigger.current = el;
    assignRef(props.buttonRef, el);
  };
  const filled = props.tags.length > 0;
  return (
    <>
      <button
        ref={setRef}
        type="button"
        class={`property-trigger property-composer property-tags ${filled ? "is-filled" : "is-empty"}`}
        aria-label={filled ? `${t("org.tags")}: ${joined}` : t("org.addTag")}
        aria-haspopup="dialog"
        aria-expanded={props.open}
        onClick={props.onToggle}
      >
        <TagIcon />
        <span class={filled ? "property-value" : "property-name"}>{filled ? joined : t("org.tags")}</span>
      </button>
      {props.open && (
        <Popover anchor={trigger} class="property-popover tag-picker" label={t("org.tags")} initialFocus={field} onClose={props.onClose}>
          <TagSearch tags={props.tags} onTags={props.onTags} field={field} />
        </Popover>
      )}
    </>
  );
}

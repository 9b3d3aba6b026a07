import type { JSX } from "preact";
import { useRef, type Ref } from "preact/compat";
import { useLocale } from "../../i18n/LocaleProvider";
import type { OfferedList } from "../account";
import { CheckIcon, ChevronDownIcon, InboxIcon } from "./icons";
import { listMark } from "./lists";
import { Popover } from "./Popover";
import { assignRef } from "./refs";

export interface ListPickerProps {
  list: string | null | undefined;
  lists: readonly OfferedList[];
  open: boolean;
  buttonRef: Ref<HTMLButtonElement>;
  onToggle: () => void;
  onClose: (refocus: boolean) => void;
  onList: (list: string | null) => void;
}

function Mark({ list, position }: { list: OfferedList; position: number }) {
  const mark = listMark(list, position);
  return "emoji" in mark ? (
    <span class="list-emoji" aria-hidden="true">
      {mark.emoji}
    </span>
  ) : (
    <span class="list-dot" aria-hidden="true" style={{ background: mark.color }} />
  );
}

/** Moves the focus among a menu's items with the arrow keys, Home and End. */
function moveInMenu(e: JSX.TargetedKeyboardEvent<HTMLDivElement>) {
  const items = [...e.currentTarget.querySelectorAll<HTMLElement>("[role=menuitemradio]")];
  const at = items.indexOf(document.activeElement as HTMLElement);
  const last = items.length - 1;
  const moves: Record<string, number> = { ArrowDown: Math.min(last, at + 1), ArrowUp: Math.max(0, at - 1), Home: 0, End: last };
  if (!(e.key in moves)) return;
  e.preventDefault();
  items[moves[e.key]!]?.focus();
}

export function ListPicker(props: ListPickerProps) {
  const { t } = useLocale();
  const trigger = useRef<HTMLButtonElement | null>(null);
  const position = props.lists.findIndex((l) => l.name === props.list);
  const current = position >= 0 ? props.lists[position] : undefined;
  const name = props.list ? props.list : t("nav.inbox");
  const setRef = (el: HTMLButtonElement | null) => {
    trigger.current = el;
    assignRef(props.buttonRef, el);
  };
  const item = (value: string, label: string, icon: JSX.Element, key: string) => {
    const checked = (props.list ?? "") === value;
    return (
      <button
        key={key}
        type="button"
        role="menuitemradio"
        class="property-option"
        aria-checked={checked}
        onClick={() => {
          props.onList(value === "" ? null : value);
          props.onClose(true);
        }}
      >
        {icon}
        <span>{label}</span>
        <span class="property-check" hidden={!checked}>
          <CheckIcon />
        </span>
      </button>
    );
  };
  return (
    <>
      <button
        ref={setRef}
        type="button"
        class={`property-trigger property-composer property-list ${props.list ? "is-filled" : "is-empty"}`}
        aria-label={t("composer.destination", { name })}
        aria-haspopup="menu"
        aria-expanded={props.open}
        onClick={props.onToggle}
      >
        {current ? <Mark list={current} position={position} /> : <InboxIcon />}
        <span class="property-name">{name}</span>
        <ChevronDownIcon />
      </button>
      {props.open && (
        <Popover anchor={trigger} class="property-popover property-popover-list" role="menu" label={name} onClose={props.onClose} onKeyDown={moveInMenu}>
          <div role="group">
            {item("", t("nav.inbox"), <InboxIcon />, "")}
            {props.lists.map((l, i) => item(l.name, l.name, <Mark list={l} position={i} />, `list-${l.name}`))}
          </div>
        </Popover>
      )}
    </>
  );
}

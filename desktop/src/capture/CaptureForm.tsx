import type { Ref } from "preact";
import { useLocale } from "../i18n/LocaleProvider";
import { IS_MAC } from "../platform";
import type { Draft, ManualField } from "../task/draft";
import type { OfferedList } from "./account";
import type { Change } from "./bar/changes";
import { PropertyBar } from "./bar/PropertyBar";
import { ReturnIcon } from "./icons";
import { IgnoreRecognition } from "./IgnoreRecognition";
import type { DraftRecognition } from "./recognition";
import { TitleBox } from "./TitleBox";

interface Props {
  draft: Draft;
  manual: readonly ManualField[];
  recognition: DraftRecognition;
  lists: readonly OfferedList[];
  saving: boolean;
  canSubmit: boolean;
  statusText: string;
  titleRef: Ref<HTMLTextAreaElement>;
  onTitle: (value: string) => void;
  onNotes: (notes: string) => void;
  onChange: (change: Change) => void;
  onKeepAsText: (field: ManualField) => void;
  /** Whether a popover, the list menu or the tag picker is open. */
  onPickerOpen: (open: boolean) => void;
  /** Counts the window's openings. */
  opening: number;
  onSubmit: () => void;
  onOpenPlanner: () => void;
}

/** The draft's fields, the status line and the footer's buttons. */
export function CaptureForm(props: Props) {
  const { t } = useLocale();
  const { draft, recognition } = props;
  return (
    <form
      class="desktop-capture-form"
      onSubmit={(e) => {
        e.preventDefault();
        props.onSubmit();
      }}
    >
      <fieldset class="desktop-capture-body" disabled={props.saving}>
        <TitleBox
          title={draft.title}
          tags={draft.tags}
          recognized={recognition.spans}
          textareaRef={props.titleRef}
          onTitle={props.onTitle}
          onEnter={props.onSubmit}
        />
        <textarea
          class="composer-description"
          aria-label={t("task.description")}
          placeholder={t("task.descriptionPlaceholder")}
          rows={1}
          maxLength={20000}
          value={draft.notes}
          onInput={(e) => props.onNotes(e.currentTarget.value)}
        />
        <PropertyBar
          value={recognition.effective}
          today={recognition.today}
          durationChosen={props.manual.includes("duration")}
          recognized={recognition.recognized}
          recognitionSlot={(field, close) => (
            <IgnoreRecognition
              text={recognition.recognized[field] ?? ""}
              onIgnore={() => {
                props.onKeepAsText(field);
                close();
              }}
            />
          )}
          lists={props.lists}
          onChange={props.onChange}
          onOpen={({ popover, menu }) => props.onPickerOpen(popover || menu)}
          opening={props.opening}
        />
      </fieldset>
      <p class="desktop-capture-status" role="status">
        {props.statusText}
      </p>
      <footer class="desktop-capture-footer">
        <button type="button" class="desktop-planner-link" onClick={props.onOpenPlanner}>
          {t("desktop.openPlanner")}
          <span class="desktop-key" aria-hidden="true">
            {IS_MAC ? "⌘O" : "Ctrl O"}
          </span>
        </button>
        <button type="submit" class="desktop-save" disabled={!props.canSubmit}>
          {t("task.add")}
          <ReturnIcon />
        </button>
      </footer>
    </form>
  );
}

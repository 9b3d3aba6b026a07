// The first layout of a text size or weight that the page has not shown yet makes WebKit look
// the font up, walking the whole font-family list through fontconfig: 10-15 ms for each of
// the popovers' heading, options and fields, so the first popover after a launch was placed
// about 20 ms later than later ones. The popovers' contents are laid out once, unseen and in
// a task of their own each, a while after the load; each is gone again before anything is
// painted. The first is also placed once, as a popover is: the engine compiles the placing
// code (about 40 functions) when it first runs, some 10 ms of the first click otherwise.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { pageSchedule, type Schedule } from "../../pageSchedule";
import type { BarValue } from "./chips";
import { ChipChoices } from "./ChipPopover";
import { POPOVER_GAP, POPOVER_PLACEMENT } from "./Popover";
import type { ChipKey } from "./texts";
import { follow } from "./useFloating";

// Between them these two hold every text style of the popovers (the date's heading, options
// and field; the time list's tabular figures and its chosen option's weight). The other
// chips' contents add no style, only memory: about 2 MiB more for all of them.
export const WARMED_CHIPS: readonly ChipKey[] = ["date", "time"];

const UNSEEN = { position: "fixed", left: "-10000px", top: 0, visibility: "hidden" } as const;
const nothing = () => {};
// The bar is built anew after the settings view; the fonts stay looked up.
let pageWarmup: "none" | "running" | "done" = "none";

export function PopoverWarmup({ value, today }: { value: BarValue; today: string }) {
  // The chip whose content is laid out in this task; none between two tasks and after the last.
  const [laying, setLaying] = useState<{ at: number } | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const timeInput = useRef<HTMLInputElement>(null);
  const next = useRef<Schedule | null>(null);

  useEffect(() => {
    if (pageWarmup !== "none") return;
    pageWarmup = "running";
    let live = true;
    const run = pageSchedule();
    next.current = (slice) => run(() => live && slice());
    next.current(() => setLaying({ at: 0 }));
    return () => {
      live = false;
      // A bar gone before its warm-up ended leaves it to the next one.
      if (pageWarmup === "running") pageWarmup = "none";
    };
    // One warm-up for the life of the bar.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useLayoutEffect(() => {
    if (!laying) return;
    const el = box.current;
    el?.getBoundingClientRect();
    const done = () => {
      // Gone again within this task, so no frame and no other task ever sees it.
      setLaying(null);
      const at = laying.at + 1;
      if (at < WARMED_CHIPS.length) next.current?.(() => setLaying({ at }));
      else pageWarmup = "done";
    };
    const anchor = el?.parentElement;
    if (laying.at > 0 || !el || !anchor) {
      done();
      return;
    }
    // Placed in promise jobs, which still run within this task; stopped at the first position.
    const stop = follow(anchor, el, POPOVER_PLACEMENT, POPOVER_GAP, 0, () => {
      stop();
      done();
    });
    return stop;
  }, [laying]);

  const chip = laying && WARMED_CHIPS[laying.at];
  if (!chip) return null;
  return (
    <div ref={box} class={`property-popover property-popover-${chip}`} style={UNSEEN} aria-hidden="true" inert>
      <ChipChoices chip={chip} input={timeInput} value={value} today={today} send={nothing} close={nothing} choose={nothing} />
    </div>
  );
}

// Work the page does ahead of need, one task at a time, once the launch is over.

export type Schedule = (slice: () => void) => void;

/** The planner page loads beside this one in the same process: work ahead of need waits for it. */
export const AFTER_LOAD_MS = 1000;

/** The page's tasks: the first a while after the page's load, the rest one after another as
 *  messages the page posts itself, since a hidden page's timers are held back (to a few a
 *  second) and the work would still be going on at the first opening. */
export function pageSchedule(): Schedule {
  let started = false;
  let channel: MessageChannel | undefined;
  const queue: Array<() => void> = [];
  const post = (slice: () => void) => {
    queue.push(slice);
    if (!channel) {
      const made = new MessageChannel();
      made.port1.onmessage = () => {
        queue.shift()?.();
        if (!queue.length && channel === made) {
          made.port1.close();
          channel = undefined;
        }
      };
      channel = made;
    }
    channel.port2.postMessage(null);
  };
  return (slice) => {
    if (started) return post(slice);
    const begin = () =>
      setTimeout(() => {
        started = true;
        slice();
      }, AFTER_LOAD_MS);
    if (typeof document === "undefined" || document.readyState === "complete") begin();
    else addEventListener("load", begin, { once: true });
  };
}

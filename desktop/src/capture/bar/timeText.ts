// Reading a typed time, and the time chooser's options.
const TYPED = /^(\d{1,2})(?:[:.h]?(\d{2}))?\s*([ap])?\.?\s*m?\.?$/;

const two = (n: number) => String(n).padStart(2, "0");

/** "HH:MM" for a typed time, or null when it does not read as one. */
export function parseTypedTime(text: string): string | null {
  const m = TYPED.exec(text.trim().toLowerCase());
  if (!m) return null;
  let hours = Number(m[1]);
  const minutes = m[2] === undefined ? 0 : Number(m[2]);
  const half = m[3];
  if (minutes > 59 || hours > 23) return null;
  if (half) {
    if (hours < 1 || hours > 12) return null;
    if (half === "p" && hours < 12) hours += 12;
    if (half === "a" && hours === 12) hours = 0;
  }
  return `${two(hours)}:${two(minutes)}`;
}

export const TIME_OPTIONS: readonly string[] = Array.from(
  { length: 96 },
  (_, i) => `${two(Math.floor(i / 4))}:${two((i % 4) * 15)}`,
);

const minutesOf = (time: string) => Number(time.slice(0, 2)) * 60 + Number(time.slice(3, 5));

/** The option that takes the Tab stop: the current time's, else the first at or after now. */
export function activeOption(time: string, now: Date): number {
  if (time !== "") return Math.floor(minutesOf(time) / 15);
  // Seconds count: at 10:00:30, 10:00 is already past.
  const minutes = now.getHours() * 60 + now.getMinutes() + (now.getSeconds() * 1000 + now.getMilliseconds()) / 60_000;
  return Math.min(Math.ceil(minutes / 15), TIME_OPTIONS.length - 1);
}

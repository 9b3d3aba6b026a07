const DATE_SHAPE = /^\d{4}-\d{2}-\d{2}$/;

function pad(n: number, width: number): string {
  return String(n).padStart(width, "0");
}

/** True for "YYYY-MM-DD" naming a real calendar date (any four-digit year, 0000 included). */
export function isDateText(text: string): boolean {
  if (!DATE_SHAPE.test(text)) return false;
  const at = new Date(`${text}T12:00:00Z`);
  if (Number.isNaN(at.getTime())) return false;
  const back = `${pad(at.getUTCFullYear(), 4)}-${pad(at.getUTCMonth() + 1, 2)}-${pad(at.getUTCDate(), 2)}`;
  return back === text;
}


/** The date text of a date's local calendar fields. */
export function localDateText(at: Date): string {
  return `${pad(at.getFullYear(), 4)}-${pad(at.getMonth() + 1, 2)}-${pad(at.getDate(), 2)}`;
}

/** 12:00 local time of a date text; noon keeps a daylight-saving change from shifting the day. */
export function localNoon(text: string): Date {
  const [y, m, d] = text.split("-").map(Number) as [number, number, number];
  const at = new Date(2000, 0, 1, 12);
  at.setFullYear(y, m - 1, d);
  return at;
}

/** A date text plus n calendar days. */
export function addDays(text: string, n: number): string {
  const at = localNoon(text);
  at.setDate(at.getDate() + n);
  return localDateText(at);
}

const zoneFormats = new Map<string, Intl.DateTimeFormat>();

/**
 * Today's date text in an IANA time zone, or in the system's zone when the name is empty or
 * one the platform does not know.
 */
export function today_in_zone(timeZone: string, now: Date = new Date()): string {
  let format = zoneFormats.get(timeZone);
  if (!format) {
    try {
      format = new Intl.DateTimeFormat("en-US", {
        timeZone: timeZone || undefined,
        year: "numeric",
        month: "2-digit",
        day: "2-digit",
      });
    } catch {
      return localDateText(now);
    }
    zoneFormats.set(timeZone, format);
  }
  const parts = format.formatToParts(now);
  const part = (type: string) => Number(parts.find((p) => p.type === type)?.value);
  return `${pad(part("year"), 4)}-${pad(part("month"), 2)}-${pad(part("day"), 2)}`;
}

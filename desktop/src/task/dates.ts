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


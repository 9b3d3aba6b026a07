// What the title's highlight layer shows: the title's own text, cut into plain and marked runs.

export interface TitleSpan {
  start: number;
  end: number;
}

export interface Segment {
  text: string;
  marked: boolean;
}

/**
 * The title with each span marked, in order of `start`. A span that starts inside the one
 * marked before it stays plain, so the runs always join up to the title exactly.
 */
export function highlightSegments(title: string, spans: readonly TitleSpan[]): Segment[] {
  const sorted = [...spans].sort((a, b) => a.start - b.start);
  const segments: Segment[] = [];
  let p = 0;
  for (const span of sorted) {
    if (span.start < p) continue;
    if (span.start > p) segments.push({ text: title.slice(p, span.start), marked: false });
    segments.push({ text: title.slice(span.start, span.end), marked: true });
    p = span.end;
  }
  if (p < title.length) segments.push({ text: title.slice(p), marked: false });
  return segments;
}

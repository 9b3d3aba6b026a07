// One recognition code measured in a fresh engine: the rule-set build on first use, the page's
// warm-up (all of it, and its longest slice), the first call on a 40-unit and then a 500-unit
// title after it (what the first keystroke pays), then single calls on both (median, p99), and
// the date parser alone on the same titles. Beside the 500-unit p99, the p99 of a plain loop of
// the same median length, with no allocation and no pattern, timed in turn with those calls:
// what the machine's load alone adds to a call that short. Runs as is in Node and, as source
// text, in Chromium.
export async function measure(moduleUrl, code, title40, title500) {
  const m = await import(moduleUrl);
  const reference = new Date(2026, 11, 16, 12);
  const now = () => performance.now();
  const stats = (times) => {
    const sorted = [...times].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { median: at(0.5), p99: at(0.99) };
  };
  const timed = (runs, fn) => {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const t = now();
      fn();
      times.push(now() - t);
    }
    return stats(times);
  };
  let t = now();
  m.recognition_rules(code);
  const build = now() - t;
  const slices = [];
  m.warmRecognition(code, (slice) => slices.push(slice));
  let warm = 0;
  let slice = 0;
  while (slices.length) {
    t = now();
    slices.shift()();
    const took = now() - t;
    warm += took;
    slice = Math.max(slice, took);
  }
  t = now();
  m.recognize_title_fields(title40, code, reference);
  const first = now() - t;
  t = now();
  m.recognize_title_fields(title500, code, reference);
  const first500 = now() - t;
  for (let i = 0; i < 200; i++) m.recognize_title_fields(i % 2 ? title40 : title500, code, reference);
  const short = timed(1000, () => m.recognize_title_fields(title40, code, reference));
  // The plain loop, sized to the 500-unit median, then timed in turn with the calls, so both
  // meet the same load (another program's burst lands in both, not in one alone).
  let sink = 0;
  const spin = (n) => {
    for (let k = 0; k < n; k++) sink = (sink + k * 7) % 1000003;
  };
  const target = timed(50, () => m.recognize_title_fields(title500, code, reference)).median;
  let n = 1000;
  for (t = now(); now() - t < 5; ) spin(n);
  while (timed(9, () => spin(n)).median < target && n < 1e9) n *= 2;
  const calls = [];
  const loops = [];
  for (let i = 0; i < 300; i++) {
    t = now();
    m.recognize_title_fields(title500, code, reference);
    calls.push(now() - t);
    t = now();
    spin(n);
    loops.push(now() - t);
  }
  const long = stats(calls);
  const floor = stats(loops);
  let parser = null;
  if (code === "en" || code === "de" || code === "es") {
    for (let i = 0; i < 50; i++) m.parseDates(code, title500, reference);
    parser = {
      short: timed(1000, () => m.parseDates(code, title40, reference)),
      long: timed(300, () => m.parseDates(code, title500, reference)),
    };
  }
  return { code, build, warm, slice, first, first500, short, long, floor, parser, sink };
}

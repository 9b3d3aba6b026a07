// One recognition code measured in a fresh engine: the rule-set build on first use, the first
// call, then after warm-up single calls on a 40-unit and a 500-unit title (median, p99), and the
// date parser alone on the same titles. Runs as is in Node and, as source text, in Chromium.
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
  t = now();
  m.recognize_title_fields(title40, code, reference);
  const first = now() - t;
  for (let i = 0; i < 200; i++) m.recognize_title_fields(i % 2 ? title40 : title500, code, reference);
  const short = timed(1000, () => m.recognize_title_fields(title40, code, reference));
  const long = timed(300, () => m.recognize_title_fields(title500, code, reference));
  let parser = null;
  if (code === "en" || code === "de" || code === "es") {
    for (let i = 0; i < 50; i++) m.parseDates(code, title500, reference);
    parser = {
      short: timed(1000, () => m.parseDates(code, title40, reference)),
      long: timed(300, () => m.parseDates(code, title500, reference)),
    };
  }
  return { code, build, first, short, long, parser };
}

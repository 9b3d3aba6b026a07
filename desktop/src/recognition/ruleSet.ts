// The rules a page reads titles with, built once per recognition code.
import { crossTableRules, type ListedTable } from "./crossRules";
import { NO_GUARD, tableGuard } from "./frame";
import { japaneseRules } from "./japanese";
import { imageRegExp } from "./image";
import type { RecognitionCode } from "./locale";
import { TABLES } from "./tables";
import { buildTableRules } from "./tableRules";
import type { RecognitionRuleSet } from "./types";
import { activeWords, alternation, WORD_START } from "./words";

const ruleSets = new Map<RecognitionCode, RecognitionRuleSet>();

function build(code: RecognitionCode): RecognitionRuleSet {
  const own = TABLES.find((t) => t.code === code);
  const exclusion = new Set((own?.reject ?? []).map((w) => w.toLowerCase()));
  const listed: ListedTable[] = [
    ...(own ? [{ table: own, filter: { own: true, exclusion } }] : []),
    ...TABLES.filter((t) => t !== own).map((table) => ({ table, filter: { own: false, exclusion } })),
  ];
  const ownGuard = own ? tableGuard(own, { own: true, exclusion }) : NO_GUARD;
  const made = [
    ...listed.flatMap(({ table, filter }) => buildTableRules(table, filter.own, exclusion)),
    ...crossTableRules(listed, ownGuard),
    ...japaneseRules(code === "ja" ? "local" : "shared"),
  ];
  // Array.prototype.sort is stable: rules of one stage keep the order they were made in.
  const rules = made.sort((a, b) => a.stage - b.stage);
  const at = own?.clock?.guardAt ? alternation(activeWords(own.clock.at, { own: true, exclusion })) : null;
  return {
    rules,
    guard: ownGuard.test,
    durationGuard: at ? imageRegExp(`(?<=${WORD_START}${at}\\s+)`, "iuy") : undefined,
  };
}

export function recognition_rules(code: RecognitionCode): RecognitionRuleSet {
  let set = ruleSets.get(code);
  if (!set) {
    set = build(code);
    ruleSets.set(code, set);
  }
  return set;
}

export { apply_recognition } from "./apply";
export { normalize_recognition_locale, type RecognitionCode } from "./locale";
export { recognize_title_fields } from "./recognize";
export { recognition_rules } from "./ruleSet";
export { buildTableRules } from "./tableRules";
export { parseDates } from "./dateParser";
export { today_in_zone } from "../task/dates";
export { warmRecognition } from "./warm";
export type { RecognizedSpan, RecognitionRule, RecognitionRuleSet, RecognitionContext } from "./types";

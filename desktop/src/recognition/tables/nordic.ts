import type { WordList } from "./types";

// The Swedish, Danish and Norwegian tables share one guard list and their Wednesday to Friday.

export const nordicBefore: WordList = [
  "före", "innan", "efter", "till", "från", "fram till", "senast", "runt", "omkring", "förra", "før",
  "inden", "til", "fra", "senest", "sidste", "innen", "etter", "rundt", "forrige", "sist",
];

export const nordicWedToFri: readonly [WordList, WordList, WordList] = [
  ["onsdag", "*ons\\.?"],
  ["torsdag", "*tors\\.?"],
  ["fredag", "*fre\\.?"],
];

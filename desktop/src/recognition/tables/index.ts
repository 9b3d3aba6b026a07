// Every word table, in table order: the order in which other tables are read and ties are settled.
import { en } from "./en";
import type { RecognitionTable } from "./types";

export const TABLES: readonly RecognitionTable[] = [en];

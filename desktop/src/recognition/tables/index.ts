// Every word table, in table order: the order in which other tables are read and ties are settled.
import { da } from "./da";
import { de } from "./de";
import { en } from "./en";
import { es } from "./es";
import { fi } from "./fi";
import { fr } from "./fr";
import { it } from "./it";
import { nb } from "./nb";
import { nl } from "./nl";
import { pl } from "./pl";
import { pt } from "./pt";
import { sv } from "./sv";
import type { RecognitionTable } from "./types";

export const TABLES: readonly RecognitionTable[] = [en, de, es, pl, fr, it, pt, nl, sv, da, nb, fi];

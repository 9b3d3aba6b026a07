// Every word table's cases, in table order.
import type { TableCases } from "./cases";
import { da } from "./da";
import { de } from "./de";
import { es } from "./es";
import { fi } from "./fi";
import { fr } from "./fr";
import { it } from "./it";
import { nb } from "./nb";
import { nl } from "./nl";
import { pl } from "./pl";
import { pt } from "./pt";
import { sv } from "./sv";

export const TABLE_CASES: readonly TableCases[] = [de, es, pl, fr, it, pt, nl, sv, da, nb, fi];

// One file for all tables, so the rules of each page are built once.
import { tableCases } from "./tables/cases";
import { da } from "./tables/da";
import { de } from "./tables/de";
import { es } from "./tables/es";
import { fi } from "./tables/fi";
import { fr } from "./tables/fr";
import { it } from "./tables/it";
import { nb } from "./tables/nb";
import { nl } from "./tables/nl";
import { pl } from "./tables/pl";
import { pt } from "./tables/pt";
import { sv } from "./tables/sv";

for (const table of [de, es, pl, fr, it, pt, nl, sv, da, nb, fi]) tableCases(table);

// The word tables and the properties of every reading share one file, so each page's rules are built once.
import { readingProperties } from "./properties";
import { tableCases } from "./tables/cases";
import { da } from "./tables/da";
import { de } from "./tables/de";
import { es } from "./tables/es";
import { fi } from "./tables/fi";
import { fr } from "./tables/fr";
import { it as italian } from "./tables/it";
import { nb } from "./tables/nb";
import { nl } from "./tables/nl";
import { pl } from "./tables/pl";
import { pt } from "./tables/pt";
import { sv } from "./tables/sv";

for (const table of [de, es, pl, fr, italian, pt, nl, sv, da, nb, fi]) tableCases(table);
readingProperties();

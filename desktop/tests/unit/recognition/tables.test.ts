// The word tables and the properties of every reading share one file, so each page's rules are built once.
import { readingProperties } from "./properties";
import { TABLE_CASES } from "./tables/all";
import { tableCases } from "./tables/cases";

for (const table of TABLE_CASES) tableCases(table);
readingProperties();

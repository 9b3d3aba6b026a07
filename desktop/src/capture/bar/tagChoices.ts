// What the tag picker offers for a search text, and how a press changes the tags.
import { MAX_TAGS, merge_tags } from "../../task/tags";

export const MAX_TAG_LENGTH = 80;

const fold = (s: string) => s.trim().toLocaleLowerCase();

/** The draft's distinct tags, in order, that contain the trimmed search text. */
export function tagOptions(tags: readonly string[], search: string): string[] {
  const wanted = fold(search);
  const seen = new Set<string>();
  const out: string[] = [];
  for (const tag of tags) {
    const key = fold(tag);
    if (seen.has(key)) continue;
    seen.add(key);
    if (key.includes(wanted)) out.push(tag);
  }
  return out;
}

/** The name the create button would add, or null when it is not offered. */
export function creatable(search: string, options: readonly string[]): string | null {
  const name = search.trim();
  if (name === "" || name.length > MAX_TAG_LENGTH) return null;
  return options.some((o) => fold(o) === fold(name)) ? null : name;
}

export const hasTag = (tags: readonly string[], name: string) => tags.some((t) => fold(t) === fold(name));

export const isFull = (tags: readonly string[]) => tags.length >= MAX_TAGS;

/** Removes a tag that is there (in every spelling), else adds it by the merge rule. */
export function toggleTag(tags: readonly string[], name: string): string[] {
  if (hasTag(tags, name)) return tags.filter((t) => fold(t) !== fold(name));
  return merge_tags(tags, [name]);
}

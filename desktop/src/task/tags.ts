// Tag names: "@name" tokens in the title, and the one rule by which names join a tag list.
import type { Draft } from "./draft";
import { trimWhiteSpace } from "./text";

export const MAX_TAGS = 20;
/** The record's bound on a name, in UTF-16 code units; the token pattern counts code points. */
const MAX_NAME_UNITS = 80;

export interface TitleTag {
  /** The name, without the "@". */
  tag: string;
  /** Offset of the "@", in UTF-16 code units. */
  start: number;
  end: number;
}

// Group 1 is the leading whitespace, kept when a token is removed.
const TOKEN = /(^|\s)@([\p{L}\p{N}_-]{1,80})(?=\s|$)/gu;

const sameName = (a: string, b: string) => a.toLocaleLowerCase() === b.toLocaleLowerCase();

export function find_title_tags(title: string): TitleTag[] {
  const tokens: TitleTag[] = [];
  for (const m of title.matchAll(TOKEN)) {
    const [, space = "", tag = ""] = m;
    if (tag.length > MAX_NAME_UNITS) continue;
    const start = m.index + space.length;
    tokens.push({ tag, start, end: start + tag.length + 1 });
  }
  return tokens;
}

/**
 * The title's tokens whose names the tag list holds once they are merged into `tags`: each
 * one that is new while there is room, and each one the list already has. The others (past
 * the limit) stay words of the title.
 */
export function joiningTitleTags(title: string, tags: readonly string[] = []): TitleTag[] {
  const held = [...tags];
  return find_title_tags(title).filter(({ tag }) => {
    if (held.some((t) => sameName(t, tag))) return true;
    if (held.length >= MAX_TAGS) return false;
    held.push(tag);
    return true;
  });
}

/**
 * A copy of `tags` with each new name appended, spelled as the first known name equal to it
 * ignoring case; a name already in the list (ignoring case) or beyond the limit is left out.
 */
export function merge_tags(
  tags: readonly string[],
  names: readonly string[] = [],
  known: readonly string[] = [],
): string[] {
  const merged = [...tags];
  for (const name of names) {
    if (merged.length >= MAX_TAGS) break;
    const spelled = known.find((k) => sameName(k, name)) ?? name;
    if (!merged.some((t) => sameName(t, spelled))) merged.push(spelled);
  }
  return merged;
}

/**
 * Moves the title's joining tag tokens into `tags`; a title that would be left empty stays as
 * typed.
 */
export function take_title_tags<D extends Pick<Draft, "title" | "tags">>(
  draft: D,
  known: readonly string[] = [],
): D {
  const tokens = joiningTitleTags(draft.title, draft.tags);
  if (tokens.length === 0) return draft;
  let kept = "";
  let p = 0;
  for (const t of tokens) {
    kept += draft.title.slice(p, t.start);
    p = t.end;
  }
  kept += draft.title.slice(p);
  const stripped = trimWhiteSpace(kept.replace(/\s{2,}/g, " "));
  return {
    ...draft,
    title: stripped === "" ? draft.title : stripped,
    tags: merge_tags(
      draft.tags ?? [],
      tokens.map((t) => t.tag),
      known,
    ),
  };
}

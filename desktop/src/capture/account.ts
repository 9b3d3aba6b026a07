// The signed-in account as capture_context reports it.
export interface AccountList {
  name?: unknown;
  archived?: unknown;
  color?: unknown;
  emoji?: unknown;
}

export interface Account {
  id: string;
  name: string;
  locale: string;
  timezone: string;
  expiresAt?: number;
  lists?: AccountList[];
}

export interface ShortcutState {
  shortcut: string;
  available: boolean;
}

const LIST_COLORS = ["blue", "orange", "green", "violet", "pink", "teal", "amber", "red"];

export interface OfferedList {
  name: string;
  color?: string;
  emoji?: string;
}

/** The account's lists that are not archived, in stored order. */
export function offeredLists(account: Account | null): OfferedList[] {
  const out: OfferedList[] = [];
  for (const entry of account?.lists ?? []) {
    if (typeof entry !== "object" || entry === null) continue;
    if (entry.archived === true || typeof entry.name !== "string") continue;
    const list: OfferedList = { name: entry.name };
    if (typeof entry.color === "string" && LIST_COLORS.includes(entry.color)) list.color = entry.color;
    if (typeof entry.emoji === "string") list.emoji = entry.emoji;
    out.push(list);
  }
  return out;
}

// Keeps secrets in addresses (sign-in codes, tokens) out of what goes to the analytics service.

const SECRET_PARAM = /token|password|secret|^code$|^state$/i;
const ADDRESS_KEY = /url|referrer|abs_path|^href$/i;
const WEB_ADDRESS = /^https?:/i;

/** The address (relative to `base`) without secret query parameters; "" when unreadable. */
export function filterQuery(text: string, base: string): string {
  let url: URL;
  try {
    url = new URL(text, base);
  } catch {
    return "";
  }
  for (const name of [...new Set(url.searchParams.keys())]) {
    if (SECRET_PARAM.test(name)) url.searchParams.delete(name);
  }
  return url.toString();
}

function filterValue(key: string, value: unknown, base: string): unknown {
  if (typeof value === "string") {
    return ADDRESS_KEY.test(key) && WEB_ADDRESS.test(value) ? filterQuery(value, base) : value;
  }
  // Items of a list are judged by the list's key.
  if (Array.isArray(value)) return value.map((item) => filterValue(key, item, base));
  if (typeof value === "object" && value !== null) return filterProperties(value, base);
  return value;
}

/** A copy of the event properties with every web address under an address key filtered. */
export function filterProperties<T extends object>(properties: T, base: string): T {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(properties)) out[key] = filterValue(key, value, base);
  return out as T;
}

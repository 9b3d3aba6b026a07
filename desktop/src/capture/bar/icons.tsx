// Line icons of the property bar, drawn on a 16 by 16 grid.
import type { ComponentChildren } from "preact";
import type { Priority } from "../../task/schema";

function Icon({ size = 14, children }: { size?: number; children: ComponentChildren }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 16 16"
      fill="none"
      stroke="currentColor"
      stroke-width={1.5}
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}

export const CalendarIcon = () => (
  <Icon>
    <rect x="2.5" y="3.5" width="11" height="10" rx="2" />
    <path d="M2.5 6.5h11M5.5 2v3M10.5 2v3" />
  </Icon>
);

export const CalendarClockIcon = () => (
  <Icon>
    <path d="M13.5 7V5.5a2 2 0 0 0-2-2h-7a2 2 0 0 0-2 2v6a2 2 0 0 0 2 2H7M2.5 6.5h11M5.5 2v3M10.5 2v3" />
    <circle cx="11.5" cy="11.5" r="3" />
    <path d="M11.5 10v1.5l1 .8" />
  </Icon>
);

export const ClockIcon = () => (
  <Icon>
    <circle cx="8" cy="8" r="5.5" />
    <path d="M8 5v3l2 1.5" />
  </Icon>
);

export const TimerIcon = () => (
  <Icon>
    <circle cx="8" cy="9" r="5" />
    <path d="M8 9V6.5M6.5 1.5h3M12 4.5l1-1" />
  </Icon>
);

export const RepeatIcon = () => (
  <Icon>
    <path d="M3 7.5a4.5 4.5 0 0 1 8-2.8L12.5 6M12.5 3v3h-3M13 8.5a4.5 4.5 0 0 1-8 2.8L3.5 10M3.5 13v-3h3" />
  </Icon>
);

export const BellIcon = () => (
  <Icon>
    <path d="M4 11.5V7a4 4 0 0 1 8 0v4.5l1 1H3zM6.5 14h3" />
  </Icon>
);

export const EllipsisIcon = () => (
  <Icon>
    <path d="M3.5 8h.01M8 8h.01M12.5 8h.01" stroke-width={2.2} />
  </Icon>
);

export const InboxIcon = () => (
  <Icon>
    <path d="M2.5 9.5l1.8-5.2a1 1 0 0 1 .9-.8h5.6a1 1 0 0 1 .9.8l1.8 5.2v3a1 1 0 0 1-1 1h-9a1 1 0 0 1-1-1z" />
    <path d="M2.5 9.5h3l1 1.5h3l1-1.5h3" />
  </Icon>
);

export const ChevronDownIcon = () => (
  <Icon size={10}>
    <path d="M4 6l4 4 4-4" />
  </Icon>
);

export const TagIcon = () => (
  <Icon>
    <path d="M2.5 2.5h5l6 6-5 5-6-6z" />
    <circle cx="5.5" cy="5.5" r="0.8" />
  </Icon>
);

export const PlusIcon = () => (
  <Icon>
    <path d="M8 3v10M3 8h10" />
  </Icon>
);

export const CheckIcon = () => (
  <Icon>
    <path d="M3.5 8.5l3 3 6-7" />
  </Icon>
);

const PRIORITY_COLORS: Record<Priority, string> = {
  urgent: "#d63a2f",
  high: "#e07b12",
  medium: "#3e63dd",
  low: "var(--text-tertiary)",
  none: "color-mix(in srgb, var(--text-tertiary) 80%, transparent)",
};

const SOLID_BARS: Record<"low" | "medium" | "high", number> = { low: 1, medium: 2, high: 3 };

/** Urgent: an exclamation mark on a rounded square; none: three dashes; else rising bars. */
export function PriorityIcon({ priority, size = 14 }: { priority: Priority; size?: number }) {
  const color = PRIORITY_COLORS[priority];
  let drawing;
  if (priority === "urgent") {
    drawing = (
      <>
        <rect x="1" y="1" width="14" height="14" rx="3.5" fill={color} />
        <path d="M8 4.2v4.6" stroke="#fff" stroke-width="2" stroke-linecap="round" />
        <circle cx="8" cy="11.6" r="1.1" fill="#fff" />
      </>
    );
  } else if (priority === "none") {
    drawing = (
      <g stroke={color} stroke-width="1.6" stroke-linecap="round" opacity="0.7">
        <path d="M2.5 8h2M7 8h2M11.5 8h2" />
      </g>
    );
  } else {
    const solid = SOLID_BARS[priority];
    drawing = [
      { x: 2, y: 9, h: 5 },
      { x: 6.5, y: 5.5, h: 8.5 },
      { x: 11, y: 2, h: 12 },
    ].map((bar, i) => (
      <rect key={i} x={bar.x} y={bar.y} width="3" height={bar.h} rx="1" fill={color} opacity={i < solid ? 1 : 0.25} />
    ));
  }
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true" class={`priority-icon priority-icon-${priority}`}>
      {drawing}
    </svg>
  );
}

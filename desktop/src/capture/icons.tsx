// Small line icons of the capture window.
const common = {
  width: 14,
  height: 14,
  viewBox: "0 0 16 16",
  fill: "none",
  stroke: "currentColor",
  "stroke-width": 1.6,
  "stroke-linecap": "round" as const,
  "stroke-linejoin": "round" as const,
  "aria-hidden": "true" as const,
};

export const CloseIcon = () => (
  <svg {...common}>
    <path d="M4 4l8 8M12 4l-8 8" />
  </svg>
);

export const ChevronLeftIcon = () => (
  <svg {...common}>
    <path d="M10 3.5L5.5 8l4.5 4.5" />
  </svg>
);

export const ReturnIcon = () => (
  <svg {...common} width={12} height={12}>
    <path d="M13 3.5v4a2 2 0 0 1-2 2H3.5M6 6.5l-3 3 3 3" />
  </svg>
);

export const SlidersIcon = () => (
  <svg {...common}>
    <path d="M2.5 5h6M11.5 5h2M2.5 11h2M7.5 11h6" />
    <circle cx="10" cy="5" r="1.5" />
    <circle cx="6" cy="11" r="1.5" />
  </svg>
);

// Focus that a script moves where the keyboard acts next, shown with the
// focus ring: after a click, WebKit does not count a script's focus as
// keyboard focus, and the clerk would not see where Enter lands. The
// `focusVisible` option is not in TypeScript's DOM types yet.
export function enfocarConAnillo(elemento: HTMLElement): void {
  elemento.focus({ focusVisible: true } as FocusOptions);
}

import { createContext } from "react";

// When the list last came from the server. The rows' "hace N min" read it so
// they move at each reload while the rows themselves are not drawn again.
export const PulsoDeLista = createContext<number | null>(null);

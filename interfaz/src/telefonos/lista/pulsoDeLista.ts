import { createContext } from "react";
import type { MarcaDeTiempo } from "../../kit/marcaDeTiempo";

// When the list last came from the server. The rows' "hace N min" read it so
// they move at each reload while the rows themselves are not drawn again.
export const PulsoDeLista = createContext<MarcaDeTiempo | null>(null);

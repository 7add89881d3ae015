// Built only by the walls' check (comprobar.sh): includes MURO_CABECERA by
// its bare name, as a file outside the header's module would.
#include MURO_CABECERA

int main() { return 0; }

// Built against the lower platform floor alone (see CMakeLists.txt): it links only when no object of
// that floor needs Qt Gui or Qt Widgets.
int main() { return 0; }

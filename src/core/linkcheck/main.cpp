// Linked against the whole core archive with Qt Core and Gui alone: it only has to link.
int main() { return 0; }

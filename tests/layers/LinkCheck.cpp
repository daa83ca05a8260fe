// The program a folder's library is linked into whole: it only has to link.
int main() { return 0; }

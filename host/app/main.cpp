// trellis-host: the program a user runs. It loads the view library and drives it.
int main() { return 0; }

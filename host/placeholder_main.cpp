// An empty entry point: the program does nothing and exits with status 0.
int main(){}

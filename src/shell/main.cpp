// ciprik: the program a user runs.
int main() { return 0; }

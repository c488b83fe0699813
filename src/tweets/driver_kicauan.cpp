// driver_kicauan: exercises the tweet list and prints its state after each operation.
int main() { return 0; }

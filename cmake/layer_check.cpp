// The layer check's program: every object of one library, linked with only the libraries it names.
int main() {
  return 0;
}

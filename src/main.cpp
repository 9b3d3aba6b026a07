// Process entry. The window shell is not wired in yet.
int main() { return 0; }

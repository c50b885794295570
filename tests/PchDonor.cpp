// Only carries the precompiled header the tests reuse.
int main() {
    return 0;
}

// A program of work/ alone, for the link check that keeps the window out of it.
int main() {
    return 0;
}

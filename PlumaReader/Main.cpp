// Entry of the PlumaReader program.
int main()
{
    return 0;
}

// Entry of the vaultlink program.
int main()
{
    return 0;
}

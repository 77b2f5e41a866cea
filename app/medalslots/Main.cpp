// Entry of the medalslots program.
int main()
{
    return 0;
}

// Entry of the hwprobe program.
int main()
{
    return 0;
}

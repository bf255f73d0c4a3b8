# The Linux build is hardened as Debian builds its packages: checked variants of the C library's string and
# memory functions where the compiler knows a buffer's size (only with optimisation, which they need), stack
# canaries, and a relocation table that the loader fills at start and then makes read-only.
# -U first: a compiler that defines its own level would otherwise warn of a redefinition.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                    -fstack-protector-strong)
add_link_options(-Wl,-z,relro -Wl,-z,now)

/* The technical-string model of the text judge
   (tables/generator/unicode/technical_model.txt),
   embedded as it is committed: text, read once when the text mode starts. */
#if defined(_WIN32)
    .section .rdata,"dr"
#else
    .section .rodata
#endif
    .globl velmorat_technical_model
    .globl velmorat_technical_model_end
velmorat_technical_model:
    .incbin "technical_model.txt"
velmorat_technical_model_end:
    .byte 0
#if defined(__linux__) && defined(__ELF__)
    .section .note.GNU-stack,"",@progbits
#endif

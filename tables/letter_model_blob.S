/* The letter model of the text judge (tables/generator/unicode/letter_model.txt),
   embedded as it is committed: text, read once when the text mode starts. */
#if defined(_WIN32)
    .section .rdata,"dr"
#else
    .section .rodata
#endif
    .globl velmorat_letter_model
    .globl velmorat_letter_model_end
velmorat_letter_model:
    .incbin "letter_model.txt"
velmorat_letter_model_end:
    .byte 0
#if defined(__linux__) && defined(__ELF__)
    .section .note.GNU-stack,"",@progbits
#endif

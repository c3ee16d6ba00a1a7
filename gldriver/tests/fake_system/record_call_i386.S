# record_call_i386.S - the common body of every entry of the recording
# system library, 32-bit x86 (the i386 System V convention: every argument
# on the stack, %eax, %ecx and %edx free at entry, the result in %eax or
# %edx:%eax). An entry stub puts its table slot in %eax and jumps here with
# the caller's stack untouched.
#
# Stores the slot and the sixteen 4-byte words above the return address into
# fake_gl_record (layout: FakeGlCall in fake_gl_call.h), counts the call,
# runs the test's hook if one is set, and returns fake_gl_result. Reading
# words above the return address is safe: they lie in the caller's frames,
# which always extend that far. The library's own data is reached from the
# global offset table, whose address the PC thunk gives.
	.text
	.p2align 4
	.type record_pc_thunk, @function
record_pc_thunk:
	movl	(%esp), %ecx
	ret
	.size record_pc_thunk, .-record_pc_thunk

	.p2align 4
	.globl fake_gl_record_call
	.hidden fake_gl_record_call
	.type fake_gl_record_call, @function
fake_gl_record_call:
	call	record_pc_thunk
	addl	$_GLOBAL_OFFSET_TABLE_, %ecx
	leal	fake_gl_record@GOTOFF(%ecx), %edx
	movl	%eax, 0(%edx)
	movl	$0, 4(%edx)
	addl	$1, 8(%edx)
	adcl	$0, 12(%edx)
	.irp word, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
	movl	4+4*\word(%esp), %eax
	movl	%eax, 16+4*\word(%edx)
	.endr
	movl	fake_gl_hook@GOTOFF(%ecx), %eax
	testl	%eax, %eax
	jz	1f
	# The hook is C: a 16-byte aligned stack at its call, and %ebp (the
	# caller's, saved) keeps the way back.
	pushl	%ebp
	movl	%esp, %ebp
	andl	$-16, %esp
	subl	$12, %esp
	pushl	%edx
	call	*%eax
	leave
	call	record_pc_thunk
	addl	$_GLOBAL_OFFSET_TABLE_, %ecx
1:
	movl	fake_gl_result@GOTOFF(%ecx), %eax
	movl	fake_gl_result@GOTOFF+4(%ecx), %edx
	ret
	.size fake_gl_record_call, .-fake_gl_record_call

	.section .note.GNU-stack,"",@progbits

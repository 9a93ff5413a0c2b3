/* Preloaded into the Linux program (LD_PRELOAD): prints on standard error
 * the wall-clock time of the first buffer swap, the end of the first frame
 * drawn, in nanoseconds since 1970. bench/premiere_trame.sh takes the time
 * of the launch away from it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

typedef struct GLFWwindow GLFWwindow;

void glfwSwapBuffers(GLFWwindow* fenetre) {
    static void (*vraie)(GLFWwindow*) = 0;
    static int faite = 0;
    if (!vraie) vraie = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    vraie(fenetre);
    if (!faite) {
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        fprintf(stderr, "premiere-trame %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        faite = 1;
    }
}
